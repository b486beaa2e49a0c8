from morvane_constant import *

info_pages = [
  ("morale", "Morale", "Morale is the fighting spirit of your troops."),
  ("fiefs", "Fiefs", "\nEvery lord holds one or more fiefs: towns, castles or villages."),
]
