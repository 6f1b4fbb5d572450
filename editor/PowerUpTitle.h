#pragma once

// The name a player knows a power-up by, as the bonus help names it, for a
// power-up id (0 to 31); "?" for any other id. The game's files keep the
// power-up's own name (PowerUpFactory::GetPowerName).
const char* PowerUpTitle(int id);
