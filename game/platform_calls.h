// The platform operations the game calls, by their plain names. Bringing them into the game's
// namespace means an unqualified printf, rand, time or exit can only mean the platform's.
#pragma once

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/speaker.h"

namespace game {

using platform::arc;
using platform::circle;
using platform::cleardevice;
using platform::delay;
using platform::exit;
using platform::fillellipse;
using platform::getch;
using platform::getmaxx;
using platform::getmaxy;
using platform::gotoxy;
using platform::initgraph;
using platform::kbhit;
using platform::nosound;
using platform::outtextxy;
using platform::printf;
using platform::rand;
using platform::rectangle;
using platform::setbkcolor;
using platform::setcolor;
using platform::setfillstyle;
using platform::settextstyle;
using platform::sound;
using platform::srand;
using platform::time;

}  // namespace game
