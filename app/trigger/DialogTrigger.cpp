/*
 * Constructs the screen on CPlaceholderDialog with the application's trigger picture, and nothing
 * more.
 */
#include "app/trigger/DialogTrigger.h"

#include "app/core/vell_app.h"

VellDialogTrigger::VellDialogTrigger()
    : CPlaceholderDialog(126, RGB(1, 3, 255), false, &theApp.m_hbmTrigger, nullptr, nullptr) {}

VellDialogTrigger::~VellDialogTrigger() = default;
