#pragma once

#include <QString>

// The name of the launch picture for the device: the two small iOS screens have their own,
// every other device gets the 640 by 1136 one.
QString launchPictureName();
