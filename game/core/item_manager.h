#pragma once
// The run counters every part of a run reads and writes. They live for the process:
// loading a scene again does not reset them; only the HUD's reset does, in part.

namespace game {

struct ItemManager {
  static int CoinCollected;
  static int PowerUpCollected;
  static int maxPowerUpCollected;
  static float maxSliderValue;
  static float maxSliderValueTimeObstacle;
  static float maxSliderValueTimePowerUp;
  static int PeopleSave;
  static int PlayerHealth;
  static int MaxPeopleSave;
  static int worldDistance;
  static int maxAngry;
  static float angryBar;
  static float angryLevel;
  static int gong;
  static int celulukHealth;
  static float maxDistancePlayer;
  static float celulukSpawnDistance;
  static int totalPeopleCollected;
  static int totalPowerUpCollected;

  // Puts every counter back to its value in a fresh process. For tests only.
  static void RestoreProcessDefaults();
};

}  // namespace game
