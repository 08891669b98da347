/*
 * Supplies the assistance text keys and stop event; the other arguments except needLoad are
 * ignored.
 */
#include "safety/AboutCare.h"

#include "events/NavEvents.h"

AboutCare::AboutCare(const QString&, const QString&, unsigned, bool needLoad)
    : AboutScreen("ABOUT_CARE", "ABOUT_CARE_TEXT", NavEvents::NavEvent_ABOUTCARE_STOP, needLoad) {}
