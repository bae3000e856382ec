// Placeholder until the page writer lands.
#pragma once

class ReportLines {};
