#pragma once

#include <QByteArray>

// A recorded drive as NMEA sentences (RMC and GGA, one pair a second), for replaying through a
// position source in simulation mode.
namespace device::geodrive {

// Seconds in one cycle of the drive: pulling away, driving at town speed, slowing down and
// standing still at the lights.
constexpr int kCycleSeconds = 300;

// cycles back-to-back cycles of the drive, continuous in time and position.
QByteArray recordedDrive(int cycles = 1);
// The speed in m/s at second t of a cycle.
double cycleSpeed(int t);

}  // namespace device::geodrive
