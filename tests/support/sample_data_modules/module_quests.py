from header_quests import *

from morvane_constant import *

quests = [
  ("deliver_message", "Deliver Message to {s13}", 4,
   "{!}Take the message to the lord of {s13}."),
  ("escort_merchant", "Escort Merchant", 0, "none"),
  ("Rescue_Prisoner", "Rescue the Prisoner", 1,
   "Free the prisoner held in the castle."),
]
