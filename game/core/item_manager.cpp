/*
 * Defines the shared run counters and the reset that puts them back. They are static, so they
 * outlive scenes and keep their values until something writes them.
 */
#include "game/core/item_manager.h"

namespace game {

int ItemManager::CoinCollected = 0;
int ItemManager::PowerUpCollected = 0;
int ItemManager::maxPowerUpCollected = 100;
float ItemManager::maxSliderValue = 0;
float ItemManager::maxSliderValueTimeObstacle = 3;
float ItemManager::maxSliderValueTimePowerUp = 10;
int ItemManager::PeopleSave = 0;
int ItemManager::PlayerHealth = 3;
int ItemManager::MaxPeopleSave = 30;
int ItemManager::worldDistance = 0;
int ItemManager::maxAngry = 50;
float ItemManager::angryBar = 50;
float ItemManager::angryLevel = 50;
int ItemManager::gong = 0;
int ItemManager::celulukHealth = 5;
float ItemManager::maxDistancePlayer = 300;
float ItemManager::celulukSpawnDistance = 315;
int ItemManager::totalPeopleCollected = 0;
int ItemManager::totalPowerUpCollected = 0;

// Repeats the starting values of the definitions above, so a changed default has to be changed in
// both places. Limits such as maxAngry and MaxPeopleSave are restored along with the running
// counts, since they are writable too.
void ItemManager::RestoreProcessDefaults() {
  CoinCollected = 0;
  PowerUpCollected = 0;
  maxPowerUpCollected = 100;
  maxSliderValue = 0;
  maxSliderValueTimeObstacle = 3;
  maxSliderValueTimePowerUp = 10;
  PeopleSave = 0;
  PlayerHealth = 3;
  MaxPeopleSave = 30;
  worldDistance = 0;
  maxAngry = 50;
  angryBar = 50;
  angryLevel = 50;
  gong = 0;
  celulukHealth = 5;
  maxDistancePlayer = 300;
  celulukSpawnDistance = 315;
  totalPeopleCollected = 0;
  totalPowerUpCollected = 0;
}

}  // namespace game
