from ID_troops import *
from ID_factions import *
from ID_map_icons import *

from morvane_constant import *

party_templates = [
  ("none", "none", 0, 0, 0, 0, []),
  ("village_defenders", "Village Defenders", icon_town, 0, fac_commoners, 0,
   [(trp_swadian_recruit, 5, 10), (trp_swadian_militia, 2, 4)]),
  ("swadian_patrol", "Swadian Patrol", icon_banner_01 | 0x100, 0, fac_kingdom_1, 4,
   [(trp_swadian_militia, 4, 8), (), (trp_swadian_skirmisher, 2, 6, 1)]),
]
