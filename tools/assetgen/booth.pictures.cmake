# The photo booth's pictures, drawn by booth.cpp.
foreach(n RANGE 1 4)
  list(APPEND KORVEL_GENERATED_PICTURES assets/photoBooth/foreGround${n}.png)
endforeach()
list(APPEND KORVEL_GENERATED_PICTURES
  assets/embedded/faceGuide.png
  assets/photoBooth/scaleBis.png
  assets/photoBooth/cursor.png)
foreach(kind hue saturation contrast)
  list(APPEND KORVEL_GENERATED_PICTURES assets/photoBooth/${kind}_passive.png assets/photoBooth/${kind}_active.png)
endforeach()
foreach(kind camera settings)
  list(APPEND KORVEL_GENERATED_PICTURES assets/navigation/${kind}_passive.png assets/navigation/${kind}_active.png)
endforeach()
