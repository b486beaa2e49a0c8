from morvane_constant import *

animations = [
  ["stand", 0, 0,
   [3.0, "stand_man", 0, 30, 0],
   [3.0, "stand_woman", 0, 30, 1, 16]],
  ["ready_swing", 1, 4096,
   [0.5, "attack_swing", 10, 20, 0, 0, (0.0, 0.25, 0.0)]],
  ["jump", 0, 0,
   [1.2, "jump", 0, 40, 0, 1, (0.0, 0.0, 0.0), 0.6]],
  ["unused", 0, 0],
]
