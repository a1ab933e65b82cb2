#pragma once
// Preparation of the three databases for an institution and date, as a
// confirmed institution and date choice of the main window does.
#include <QDate>
#include <QString>

class TEdbModule;

// The institution folder name as the choice dialog accepts it: backslashes
// become "~"; an empty, excluded, too long or path-like name throws
// CliUsageError.
QString CheckInstitutionName(const QString &typed);

// Sets the date values, opens or creates the root, institution and year
// databases with their tables, loads the last selection and the parameter
// set of the year. Throws CliFailure naming what failed.
void PrepareInstitution(TEdbModule &module, const QString &institution, const QDate &date);
