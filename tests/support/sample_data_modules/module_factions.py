from morvane_constant import *

factions = [
  ("commoners", "Commoners", 0, 0.1, [], []),
  ("outlaws", "Outlaws", 0, 0.5, [("player_faction", -0.05), ("kingdom_1", -0.05)],
   ["Thug", "Bandit Chief"], 0x888888),
  ("player_faction", "Player Faction", 0, 1.0, [], [], 0xcccccc),
  ("kingdom_1", "Kingdom of Swadia", 0, 0.5, [], ["Knight", "Baron", "Count"],
   0xdddddd),
]
