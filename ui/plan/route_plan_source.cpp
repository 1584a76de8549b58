/*
 * Gives the source a fixed object name when it is made, by which findRoutePlanSource later finds
 * it, or null.
 */
#include "route_plan_source.h"

namespace tav {

namespace {

const QString kSourceName = QStringLiteral("routePlanSource");

}  // namespace

RoutePlanSource::RoutePlanSource(QObject& parent) : QObject(&parent) { setObjectName(kSourceName); }

RoutePlanSource* findRoutePlanSource(QObject& form) { return form.findChild<RoutePlanSource*>(kSourceName); }

}  // namespace tav
