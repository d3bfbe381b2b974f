#include "simulation/CMundo.h"

// One run: a world built from the clock's next second, its start-up report and its
// generations until every organism has died.
int main() {
    CMundo oMundo;
    oMundo.Poblar();
    return oMundo.Ejecutar();
}
