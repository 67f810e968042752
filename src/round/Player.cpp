#include "round/Player.h"

namespace pb {

int Player::aliveCountE1 = 0;
int Player::aliveCountE2 = 0;
int Player::aliveCountE3 = 0;
int Player::aliveCountE4 = 0;
int Player::coinGoing = 0;

void Player::Awake() { aliveCountE1 = aliveCountE2 = aliveCountE3 = aliveCountE4 = 0; }

}  // namespace pb
