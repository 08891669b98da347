/*
 * Supplies the accident text keys and stop event; title, subtitle and colour arguments are
 * ignored.
 */
#include "safety/AboutAccident.h"

#include "events/NavEvents.h"

AboutAccident::AboutAccident(const QString&, const QString&, unsigned, bool needLoad)
    : AboutScreen("ABOUT_ACCIDENT", "ABOUT_ACCIDENT_TEXT", NavEvents::NavEvent_ABOUTACCIDENT_STOP, needLoad) {}
