# The stroke game's pictures, drawn by stroke.cpp: Pokko for each counter value, the hand's frames,
# and the bar and particle pictures built into the app.
foreach(n RANGE 0 67)
  list(APPEND KORVEL_GENERATED_PICTURES assets/strokePokko/HUGtime_000${n}.png)
endforeach()
foreach(n RANGE 0 16)
  list(APPEND KORVEL_GENERATED_PICTURES assets/strokePokko/hand000${n}.png)
endforeach()
list(APPEND KORVEL_GENERATED_PICTURES
  assets/embedded/strokeBarBackground.png
  assets/embedded/strokeBarFill.png
  assets/embedded/strokeParticle.png)
