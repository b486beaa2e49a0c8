from ID_particle_systems import *

from morvane_constant import *

skins = [
  ("man", 0, "man_body", "man_calf_l", "m_handL", "male_head",
   [(20, 0, 0.7, -0.6, "Chin Size"), (230, 0, -0.4, 1.0, "Cheek Bones")],
   ["man_hair_s", "man_hair_m"], ["beard_e", "beard_d"],
   ["hair_blonde", "hair_red"], ["beard_blonde"],
   [("manface_young_2", 0xffcbe0c0, ["hair_blonde"], [0xff120e1f, 0xff502a24]),
    ("manface_rugged", 0xff8a7d88, [])],
   [(1, "snd_man_die"), (3, "snd_man_grunt")],
   "skel_human", 1.0, psys_torch_smoke, psys_blood_spray, [(0.5, 1, (1.0, 0))]),
  ("woman", 1, "woman_body", "woman_calf_l", "f_handL", "female_head",
   [(10, 1, -0.5, 0.5, "Face Width")], ["woman_hair_p"], [], ["hair_blonde"], [],
   [("womanface_young", 0xffffffff, ["hair_blonde", "hair_red"])],
   [(1, "snd_woman_die")], "skel_human", 1.0),
]
