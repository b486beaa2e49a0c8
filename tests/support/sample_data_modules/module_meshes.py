from morvane_constant import *

meshes = [
  ("pic_bandits", 0, "pic_bandits", 0, 0, 0, 0, 0, 0, 1, 1, 1),
  ("load_window", 0, "load_window", 0, 0, 0, 0, 0, 0, 1, 1, 1),
  ("pic_castle", 0, "pic_castle", 0, 0, 0, 0, 0, 0, 1, 1, 1),
]
