from ID_troops import *
from ID_factions import *
from ID_map_icons import *
from ID_party_templates import *

from morvane_constant import *

parties = [
  ("main_party", "Main Party", icon_player | 0x100000, 0, 0, fac_player_faction, 0,
   0, "main_party", (17, 52.5), [(trp_player, 1, 0)]),
  ("town_1", "Town 1", icon_town | 0x100, "town", pt_village_defenders,
   fac_kingdom_1, 4, 0, "main_party", (-1.55, -43),
   [(trp_swadian_militia, 10, 0), (trp_swadian_footman, 5, 1)], 130),
]
