"""Helpers shared by the end-to-end tests: the demo service and what it logs."""
