# The drive zone's pictures (drawn in drive.cpp).
foreach(i RANGE 0 11)
  string(LENGTH "${i}" digits)
  if(digits EQUAL 1)
    list(APPEND KORVEL_GENERATED_PICTURES assets/drivemode/road000${i}.png)
  else()
    list(APPEND KORVEL_GENERATED_PICTURES assets/drivemode/road00${i}.png)
  endif()
endforeach()
# Lean frame n is "SK8correction_000" followed by n without leading zeros.
foreach(i RANGE 0 50)
  list(APPEND KORVEL_GENERATED_PICTURES assets/drivemode/SK8correction_000${i}.png)
endforeach()
list(APPEND KORVEL_GENERATED_PICTURES
  assets/drivemode/stop.png
  assets/drivemode/calibration_passif.png
  assets/drivemode/calibration_actif.png
  assets/navigation/share_passive.png
  assets/navigation/share_active.png)
foreach(mood HAPPY SAD ANGRY EXCITED TIRED EXHAUSTED LOVESTRUCK)
  list(APPEND KORVEL_GENERATED_PICTURES assets/embedded/mood_${mood}.png)
endforeach()
list(APPEND KORVEL_GENERATED_PICTURES
  assets/dashBoard/background.png
  assets/dashBoard/carface.png
  assets/dashBoard/carside.png
  assets/dashBoard/refresh-passif.png
  assets/dashBoard/refresh-actif.png)
foreach(weather Thunderstorm Skyclear Fewclouds ScatteredClouds BrokenClouds Drizzle Rain Showerrain Snow Mist)
  list(APPEND KORVEL_GENERATED_PICTURES assets/dashBoard/${weather}.png)
endforeach()
