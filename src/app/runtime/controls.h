#pragma once

// Every control a form can create.
#include "commandbutton.h"
#include "control.h"
#include "frame.h"
#include "label.h"
#include "listbox.h"
#include "menu.h"
#include "statusbar.h"
#include "textbox.h"
