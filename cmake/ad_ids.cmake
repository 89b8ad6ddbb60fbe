# The rewarded advertisement's identifiers come with the build; the defaults name no
# real account. The desktop and the browser builds both take them from here.
set(BARONG_ANDROID_GAME_ID "sim-app-0000000000" CACHE STRING "Ad network application id")
set(BARONG_ANDROID_AD_UNIT_ID "sim-rewarded-0000000000" CACHE STRING "Rewarded ad unit id")
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/../game/ads/rewarded_ad_controller.cpp APPEND
  PROPERTY COMPILE_DEFINITIONS
  BARONG_ANDROID_GAME_ID="${BARONG_ANDROID_GAME_ID}"
  BARONG_ANDROID_AD_UNIT_ID="${BARONG_ANDROID_AD_UNIT_ID}")
