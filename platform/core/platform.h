// Everything the program uses of the platform core.
#pragma once

#include "platform/core/files.h"
#include "platform/core/message_box.h"
#include "platform/core/messages.h"
#include "platform/core/module.h"
#include "platform/core/profile.h"
#include "platform/core/queue.h"
#include "platform/core/safe_replace.h"
#include "platform/core/strings.h"
#include "platform/core/ticks.h"
#include "platform/core/types.h"
#include "platform/core/window.h"
