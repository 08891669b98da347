# The share screen's buttons (drawn in share.cpp); its share button is drive mode's.
list(APPEND KORVEL_GENERATED_PICTURES
  assets/navigation/shareMailpassif.png
  assets/navigation/shareMailActif.png
  assets/navigation/shareFacebookPassif.png
  assets/navigation/shareFacebookActif.png
  assets/navigation/download_passive.png
  assets/navigation/download_active.png)
