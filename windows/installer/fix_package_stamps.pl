#!/usr/bin/perl
# Puts a package code and a time of one's own into an MSI file that wixl
# wrote, in place of the random code and the time it ran:
#   fix_package_stamps.pl MSI OLD_CODE NEW_CODE STARTED FINISHED EPOCH
# OLD_CODE, as the summary holds it, must occur once; the summary's
# FILETIMEs (type tag 0x40, then 100 ns since 1601) between STARTED and
# FINISHED (seconds since 1970, the times before and after wixl ran) must
# be two, the created and the last-saved time. Both become EPOCH.
use strict;
use warnings;

my ($msi, $old_code, $new_code, $started, $finished, $epoch) = @ARGV;
die "usage: $0 MSI OLD_CODE NEW_CODE STARTED FINISHED EPOCH\n" unless defined $epoch;
die "$0: the codes differ in length\n" unless length $old_code == length $new_code;

open my $in, '<:raw', $msi or die "$0: $msi: $!\n";
my $bytes = do { local $/; <$in> };
close $in;

my $codes = () = $bytes =~ /\Q$old_code\E/g;
die "$0: $msi holds $old_code $codes times, not once\n" unless $codes == 1;
$bytes =~ s/\Q$old_code\E/$new_code/;

sub filetime { return ($_[0] + 11644473600) * 10000000; }
my ($low, $high) = (filetime($started), filetime($finished + 1));
my @at;
while ($bytes =~ /\x40\x00\x00\x00(.{8})/gs) {
  my $time = unpack 'Q<', $1;
  push @at, $-[1] if $time >= $low && $time <= $high;
}
die "$0: $msi holds " . scalar(@at) . " times of its build, not 2\n" unless @at == 2;
substr($bytes, $_, 8) = pack 'Q<', filetime($epoch) for @at;

open my $out, '>:raw', $msi or die "$0: $msi: $!\n";
print $out $bytes;
close $out or die "$0: $msi: $!\n";
