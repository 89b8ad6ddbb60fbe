#pragma once
// The run counters every part of a run reads and writes. They live for the process:
// loading a scene again does not reset them; only the HUD's reset does, in part.

namespace game {

// Every counter with its value in a fresh process: the one place the defaults are written.
struct ItemCounters {
  int CoinCollected = 0;
  int PowerUpCollected = 0;
  int maxPowerUpCollected = 100;
  float maxSliderValue = 0;
  float maxSliderValueTimeObstacle = 3;
  float maxSliderValueTimePowerUp = 10;
  int PeopleSave = 0;
  int PlayerHealth = 3;
  int MaxPeopleSave = 30;
  int worldDistance = 0;
  int maxAngry = 50;
  float angryBar = 50;
  float angryLevel = 50;
  int gong = 0;
  int celulukHealth = 5;
  float maxDistancePlayer = 300;
  float celulukSpawnDistance = 315;
  int totalPeopleCollected = 0;
  int totalPowerUpCollected = 0;
};

struct ItemManager {
  static inline ItemCounters counters;
  static constexpr int& CoinCollected = counters.CoinCollected;
  static constexpr int& PowerUpCollected = counters.PowerUpCollected;
  static constexpr int& maxPowerUpCollected = counters.maxPowerUpCollected;
  static constexpr float& maxSliderValue = counters.maxSliderValue;
  static constexpr float& maxSliderValueTimeObstacle = counters.maxSliderValueTimeObstacle;
  static constexpr float& maxSliderValueTimePowerUp = counters.maxSliderValueTimePowerUp;
  static constexpr int& PeopleSave = counters.PeopleSave;
  static constexpr int& PlayerHealth = counters.PlayerHealth;
  static constexpr int& MaxPeopleSave = counters.MaxPeopleSave;
  static constexpr int& worldDistance = counters.worldDistance;
  static constexpr int& maxAngry = counters.maxAngry;
  static constexpr float& angryBar = counters.angryBar;
  static constexpr float& angryLevel = counters.angryLevel;
  static constexpr int& gong = counters.gong;
  static constexpr int& celulukHealth = counters.celulukHealth;
  static constexpr float& maxDistancePlayer = counters.maxDistancePlayer;
  static constexpr float& celulukSpawnDistance = counters.celulukSpawnDistance;
  static constexpr int& totalPeopleCollected = counters.totalPeopleCollected;
  static constexpr int& totalPowerUpCollected = counters.totalPowerUpCollected;
};

}  // namespace game
