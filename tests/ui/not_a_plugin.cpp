// A shared library that is no Qt plugin, under the name of one of ours.

#include <QtGlobal>

extern "C" Q_DECL_EXPORT int zolvena_something_else() { return 0; }
