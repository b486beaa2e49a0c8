from morvane_constant import *

skills = [
  ("trade", "Trade", 0, 10, "Each level lowers the prices you pay by 5%. (Party skill)"),
  ("leadership", "Leadership", 1, 10, "Each level lets you lead five more troops."),
  ("reserved_1", "Reserved Skill 1", 0, 10, "This skill is not used."),
]
