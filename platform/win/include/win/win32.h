// The whole windowing layer: include this one header.
#pragma once

#include "win/types.h"
#include "win/messages.h"
#include "win/styles.h"
#include "win/window.h"
#include "win/gdi.h"
#include "win/scroll.h"
#include "win/edit.h"
#include "win/listbox.h"
#include "win/commctrl.h"
#include "win/listview.h"
#include "win/resource.h"
#include "win/menu.h"
#include "win/dialog.h"
#include "win/display.h"
#include "win/frame.h"
