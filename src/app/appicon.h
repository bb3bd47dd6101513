#pragma once

#include <QIcon>

/// The program's 32 x 32 icon: two tables joined by a relation line.
QIcon enlazuresIcon();
