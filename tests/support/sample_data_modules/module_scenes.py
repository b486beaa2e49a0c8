from morvane_constant import *

scenes = [
  ("random_scene", 256, "none", "none", (0, 0), (100, 100), -0.5,
   "0x0000000300000000", [], []),
  ("town_1_center", 0, "sh_town_1", "bo_town_1", (-100, -100), (100, 100), -100,
   "0x000000003005cf3a", ["exit"], [], "outer_terrain_town"),
  ("town_1_tavern", 256, "interior_tavern", "bo_interior_tavern", (-100, -100),
   (100, 100), -100, "0", ["town_1_center"], []),
  ("town_1_arena", 0, "none", "none", (0, 0), (100, 100), -100,
   "0x00000000300008000", [], []),
  ("town_1_store", 256, "interior_store", "bo_interior_store", (-50, -50), (50, 50),
   -100, "0x0000000030000500", ["exit", ""], ["town_1_seneschal", "knight_1_1"]),
]
