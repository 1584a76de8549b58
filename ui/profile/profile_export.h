#pragma once

// The profile out of the program: the view as a PNG image or an SVG
// drawing, through the plan's writers and so the one atomic writer (written
// whole or not at all; WriteFailure when it cannot be), and the whole
// profile printed on one page.

#include <optional>

#include <QString>

class QPagedPaintDevice;

namespace tav {

class ProfileView;

void writeProfilePng(const ProfileView& view, const QString& path);
void writeProfileSvg(const ProfileView& view, const QString& path);

// The whole profile fitted to one page of the device at the view's
// exaggeration, its scales in the title; the horizontal scale N of 1:N, or
// nothing when the device could not be painted on.
std::optional<double> printProfile(QPagedPaintDevice& device, const ProfileView& view);

}  // namespace tav
