from morvane_constant import *

tracks = [
  ("calm", "calm.ogg", 0, 0),
  ("mount_and_ride", "mount-and-ride.ogg", 256, 512),
  ("town_day", "town_day.ogg", 4, 0),
  ("Town_Day_2", "Town_Day.wav", 4, 1024),
]
