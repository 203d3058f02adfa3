#include "platform/application.h"

TApplication& Application() {
  static TApplication app;
  return app;
}
