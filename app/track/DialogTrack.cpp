/*
 * Builds the monitor as a placeholder dialog of TRACK_ITEM_COUNT records over the application's
 * three track pictures.
 */
#include "app/track/DialogTrack.h"

#include "app/core/vell_app.h"
#include "app/trigger/TriggerTables.h"

VellDialogTrack::VellDialogTrack()
    : CPlaceholderDialog(TRACK_ITEM_COUNT, TRIGGER_COLOR_KEY, true, &theApp.m_hbmTrack, &theApp.m_hbmTrackHover,
                         &theApp.m_hbmTrackSelected) {}

VellDialogTrack::~VellDialogTrack() = default;
