# The share screen's buttons (drawn in share.cpp).
list(APPEND KORVEL_GENERATED_PICTURES
  assets/navigation/shareMailpassif.png
  assets/navigation/shareMailActif.png
  assets/navigation/shareFacebookPassif.png
  assets/navigation/shareFacebookActif.png
  assets/navigation/download_passive.png
  assets/navigation/download_active.png
  assets/navigation/share_passive.png
  assets/navigation/share_active.png)
