#pragma once
// The wizard pages' templates and their soft-key bar, registered once at
// start-up before the first page is made.
void RegisterWizardTemplates();
