#pragma once

// Directions on the tablet and the map, in 80-bit extended reals (long
// double), radians inside the program and degrees in output files.

constexpr long double Pi = 3.14159265358979323846264338327950288L;

// Degrees for radians: x * 180, then divided by pi.
long double RadToDeg(long double x);

// The direction of map north on the tablet, from the raw positions of the
// south end S and the north end N of a line parallel to north: the angle
// from the tablet's +Y axis to the line S -> N, counter-clockwise positive,
// in (-pi, pi]. North up the tablet is 0, to the left pi/2, to the right
// -pi/2, down the tablet pi. Two presses at the same place give 0.
long double NorthAngle(long double xS, long double yS, long double xN, long double yN);

// The dip direction of an outcrop, an azimuth on the map clockwise from
// map north in [0, 2 pi), from the raw positions of the strike line's
// counter-clockwise end A and clockwise end B and the north angle above:
// the tablet azimuth of A -> B minus a quarter turn, turned by north. Two
// presses at the same place give the north angle itself.
long double DipDirection(long double xA, long double yA, long double xB, long double yB, long double north);
