/*
 * Defines the shared colours as named constants: single colours for lines, sky and panels, and
 * three-tone ramps listed from dark to light. The variables are inline, so each is one object
 * however many sources include the header. Ramps are const rather than constexpr and cannot be
 * used in constant expressions.
 */
#pragma once

#include "Canvas.h"

// The one palette every picture of the game is drawn from, so that characters, tiles,
// props and backgrounds sit together.
namespace palette
{
using art::Ramp;
using art::Rgba;

// Darker than the darkest ramp tone, the first of kBoarHide, so an outline stays distinct from any
// fill.
inline constexpr Rgba kOutline = Rgba::Hex(0x1b1426);
inline constexpr Rgba kInk = Rgba::Hex(0x2a2238);
inline constexpr Rgba kWhite = Rgba::Hex(0xfff8ec);
inline constexpr Rgba kBlack = Rgba::Hex(0x0d0a12);

inline const Ramp kSkin{Rgba::Hex(0xc98a6a), Rgba::Hex(0xf2c09a), Rgba::Hex(0xffe2c4)};
inline const Ramp kLeather{Rgba::Hex(0x4a2c22), Rgba::Hex(0x774630), Rgba::Hex(0xa66b45)};
inline const Ramp kBrass{Rgba::Hex(0x8f5f26), Rgba::Hex(0xd9a441), Rgba::Hex(0xf8dc8a)};
inline const Ramp kScarf{Rgba::Hex(0x8a2238), Rgba::Hex(0xd63c3c), Rgba::Hex(0xff7f5e)};
inline const Ramp kCoat{Rgba::Hex(0x1d4e66), Rgba::Hex(0x2f8296), Rgba::Hex(0x5cc0c0)};
inline const Ramp kTrousers{Rgba::Hex(0x2b2a45), Rgba::Hex(0x433f66), Rgba::Hex(0x625c8c)};
inline const Ramp kSteel{Rgba::Hex(0x4b4f66), Rgba::Hex(0x8a90a8), Rgba::Hex(0xd2d8e8)};

inline const Ramp kBoarHide{Rgba::Hex(0x2e1c1e), Rgba::Hex(0x4e3030), Rgba::Hex(0x74463c)};
// A bluer, lighter counterpart of kBoarHide, tone for tone.
inline const Ramp kBoarWet{Rgba::Hex(0x323c52), Rgba::Hex(0x4f6079), Rgba::Hex(0x7c93ad)};
inline const Ramp kTusk{Rgba::Hex(0xb8a88a), Rgba::Hex(0xeee2c4), Rgba::Hex(0xfffbef)};
inline const Ramp kFire{Rgba::Hex(0xd6482a), Rgba::Hex(0xff9a2e), Rgba::Hex(0xffe27a)};
// Lighter than the last tone of kFire, which makes it a fourth step above that ramp.
inline constexpr Rgba kFireCore = Rgba::Hex(0xfff6c8);
inline const Ramp kIce{Rgba::Hex(0x6fb4d6), Rgba::Hex(0xa8e0f0), Rgba::Hex(0xe6fbff)};
inline const Ramp kSnow{Rgba::Hex(0xb7c6e0), Rgba::Hex(0xe4ecf8), Rgba::Hex(0xffffff)};

inline const Ramp kGrass{Rgba::Hex(0x2f6e3a), Rgba::Hex(0x56a548), Rgba::Hex(0x9ad65a)};
inline const Ramp kWetGrass{Rgba::Hex(0x23504a), Rgba::Hex(0x357a5c), Rgba::Hex(0x6fb892)};
inline const Ramp kDirt{Rgba::Hex(0x4a2e26), Rgba::Hex(0x7a4e34), Rgba::Hex(0xa8744a)};
inline const Ramp kStone{Rgba::Hex(0x3c3d52), Rgba::Hex(0x62667e), Rgba::Hex(0x9aa0b4)};
inline const Ramp kWood{Rgba::Hex(0x5a3424), Rgba::Hex(0x8e5a34), Rgba::Hex(0xc4874c)};
inline const Ramp kLeaf{Rgba::Hex(0x24503a), Rgba::Hex(0x3d8a4a), Rgba::Hex(0x7cc65a)};
inline const Ramp kVine{Rgba::Hex(0x2c5a2a), Rgba::Hex(0x4f9436), Rgba::Hex(0x9fd35a)};
inline const Ramp kDryVine{Rgba::Hex(0x6a4a26), Rgba::Hex(0xa37a3a), Rgba::Hex(0xd8b45e)};
// The only ramp that gives Hex a second argument; it is lowest for the middle tone (200, 190,
// 210), so it does not follow the dark-to-light order.
inline const Ramp kWater{Rgba::Hex(0x1f5a9e, 200), Rgba::Hex(0x3a8fd9, 190), Rgba::Hex(0x8fd2ff, 210)};
inline const Ramp kMoss{Rgba::Hex(0x3d5a30), Rgba::Hex(0x5f8a3a), Rgba::Hex(0x95c05a)};
inline const Ramp kPurpleStone{Rgba::Hex(0x3a2e4e), Rgba::Hex(0x5a4878), Rgba::Hex(0x8a74a8)};
inline const Ramp kPetal{Rgba::Hex(0xb03a6e), Rgba::Hex(0xe8679a), Rgba::Hex(0xffb0cc)};

inline constexpr Rgba kSkyTop = Rgba::Hex(0x4f8fd6);
inline constexpr Rgba kSkyBottom = Rgba::Hex(0xcdeeff);
// Same value as kInk but a separate constant: changing one leaves the other as it was.
inline constexpr Rgba kPanel = Rgba::Hex(0x2a2238);
inline constexpr Rgba kPanelLight = Rgba::Hex(0x3d3252);
inline constexpr Rgba kParchment = Rgba::Hex(0xf3e2bd);
} // namespace palette
