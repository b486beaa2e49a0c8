from morvane_constant import *

sounds = [
  ("click", 0, ["click.wav"]),
  ("gong", 0, ["gong.wav"]),
  ("footstep_grass", 0, ["footstep_grass_1.wav"]),
  ("wooden_hit", 0, ["wooden_hit.wav"]),
  ("wooden_hits", 4, ["wooden_hit.wav", ["wooden_hit_2.wav", 2]]),
]
