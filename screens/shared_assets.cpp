#include "screens/shared_assets.h"

Font defaultFont{};
Font loadingFont{};
Texture2D bulletTexture{};
Texture2D enemyTexture{};
Texture2D enemyTexture2{};
Sound enemyDeathSound1{};
Sound enemyDeathSound2{};
Sound enemySpeakSound1{};
Sound enemySpeakSound2{};
Sound enemyCurseSound{};
Sound startupSound{};
