// The application's resources (layouts' icons, plot templates, manual, pictures) live in this static
// library, whose resource data must be registered before use: call this first (it is idempotent).
#pragma once

void initOrvaneResources();
