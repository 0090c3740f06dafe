"""Drive and charge strengths, read by net declarations."""
import pytest

from declaration_frames import find, package, package_item, spell, stops_at, text

STRENGTH0 = ["Supply0", "Strong0", "Pull0", "Weak0"]
STRENGTH1 = ["Supply1", "Strong1", "Pull1", "Weak1"]


@pytest.mark.parametrize(
    ("strength", "expected", "strengths"),
    [
        ("(strong0, weak1)", "DriveStrength(Strength0 Strength1)", ["strong0", "weak1"]),
        ("(weak1, strong0)", "DriveStrength(Strength1 Strength0)", ["weak1", "strong0"]),
        ("(pull0, highz1)", "DriveStrength(Strength0)", ["pull0"]),
        ("(supply1, highz0)", "DriveStrength(Strength1)", ["supply1"]),
        ("(highz0, strong1)", "DriveStrength(Strength1)", ["strong1"]),
        ("(highz1, weak0)", "DriveStrength(Strength0)", ["weak0"]),
        ("(small)", "ChargeStrength(ChargeStrengthSize)", ["small"]),
        ("(medium)", "ChargeStrength(ChargeStrengthSize)", ["medium"]),
        ("(large)", "ChargeStrength(ChargeStrengthSize)", ["large"]),
    ],
    ids=["strength0_strength1", "strength1_strength0", "strength0_highz1", "strength1_highz0",
         "highz0_strength1", "highz1_strength0", "charge_small", "charge_medium", "charge_large"],
)
def test_strengths(strength, expected, strengths):
    src, net = package_item("trireg " + strength + " w;")
    held = find(net, "DriveOrChargeStrength").children[0]
    assert spell(src, held) == expected
    assert text(src, held) == strength
    keywords = held.children
    assert [text(src, k) for k in keywords] == strengths


@pytest.mark.parametrize(
    ("strength", "found", "expected"),
    [
        # The first alternative expects a strength1 keyword there, the third highz1.
        ("(strong0, strong0)", "Strong0", STRENGTH1 + ["Highz1"]),
        ("(highz0, highz1)", "Highz1", STRENGTH1),
        ("(highz1, highz0)", "Highz0", STRENGTH0),
        ("(tiny)", "SimpleIdentifier",
         STRENGTH0 + STRENGTH1 + STRENGTH0 + STRENGTH1 + ["Highz0", "Highz1", "Small", "Medium", "Large"]),
    ],
    ids=["strength0_twice", "highz_twice", "highz_twice_other_way", "unknown_size"],
)
def test_strength_errors(strength, found, expected):
    assert stops_at(package("trireg " + strength + " w;"), found)[:len(expected)] == expected
