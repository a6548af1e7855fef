#pragma once

// The data that three scenes of the VzDraw menu compute themselves before they plot it:
// heat conduction on a disk, a coin-tossing experiment and an escape-time iteration.

#include <complex>
#include <cstdint>
#include <random>
#include <span>

namespace fenshow {

// Gauss-Seidel relaxation of Laplace's equation on an nx by ny grid stored row after row
// (rows of ny values, row i after row i - 1, as the library keeps a 2D array). Every sweep
// visits the interior in that order and replaces each point marked inside by the mean of its
// four neighbours, using new values at once; unmarked points keep their values and act as
// the boundary.
void relax(std::span<double> z, std::span<const std::uint8_t> inside, int nx, int ny, int sweeps);

// Histogram of heads: `samples` samples of `tosses` tosses each; counts[h] is the number of
// samples with h heads (counts has tosses + 1 entries).
void toss_coins(std::span<double> counts, int tosses, int samples, std::mt19937& random);

// The map S(z) = lambda sin z with lambda = 1 + 0.4i.
std::complex<double> julia_map(std::complex<double> z);

// Iterations of S from z until |z|^2 exceeds 400, at most `limit`.
int escape_steps(std::complex<double> z, int limit);

} // namespace fenshow
