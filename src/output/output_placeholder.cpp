namespace quorvel { void output_placeholder() {} }
