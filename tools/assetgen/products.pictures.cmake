# The products zone's buttons, drawn in products.cpp.
foreach(name download2 product app service)
  list(APPEND KORVEL_GENERATED_PICTURES assets/navigation/${name}_passive.png assets/navigation/${name}_active.png)
endforeach()
