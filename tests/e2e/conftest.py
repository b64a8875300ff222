"""Fixtures shared by every end-to-end test."""

import pytest

from harness.demo_service import DemoService


@pytest.fixture
def demo_service(tmp_path):
    """The demo service with its default pages, fresh for each test."""
    with DemoService(tmp_path / "demo-service") as service:
        yield service
